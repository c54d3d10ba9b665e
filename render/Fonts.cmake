# The interface fonts come from Debian packages at build time and are
# embedded as resources; they are never committed. The glyph dictionary is
# written at build time from the same files by scripts/glyphdict.
set(OSTRA_FONT_FILES
  "NotoSans-Regular.ttf=fonts-noto-core=/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf"
  "NotoSans-Bold.ttf=fonts-noto-core=/usr/share/fonts/truetype/noto/NotoSans-Bold.ttf"
  "NotoMusic-Regular.ttf=fonts-noto-core=/usr/share/fonts/truetype/noto/NotoMusic-Regular.ttf"
  "NotoSansCJK-Regular.ttc=fonts-noto-cjk=/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc"
  "NotoSansCJK-Bold.ttc=fonts-noto-cjk=/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc")
foreach(entry IN LISTS OSTRA_FONT_FILES)
  string(REPLACE "=" ";" parts "${entry}")
  list(GET parts 0 name)
  list(GET parts 1 package)
  list(GET parts 2 path)
  if(NOT EXISTS ${path})
    message(FATAL_ERROR "The interface font ${path} is missing: "
      "install the Debian package ${package} (scripts/install-deps.sh).")
  endif()
  list(APPEND OSTRA_EXTRA_RESOURCES "OstraStudio.Resources.Fonts.${name}=${path}")
  set(OSTRA_FONT_PATH_${name} ${path})
endforeach()

pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
add_executable(ostra_glyphdict ${CMAKE_SOURCE_DIR}/scripts/glyphdict/glyphdict.cpp)
target_link_libraries(ostra_glyphdict PRIVATE PkgConfig::STB)

# The faces of the CJK collection: 0 Japanese, 1 Korean, 2 Simplified Chinese.
set(OSTRA_GLYPH_DICTIONARY ${CMAKE_BINARY_DIR}/Resources/Fonts/GlyphDictionary.bin)
add_custom_command(OUTPUT ${OSTRA_GLYPH_DICTIONARY}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/Resources/Fonts
  COMMAND ostra_glyphdict ${OSTRA_FONT_PATH_NotoSans-Regular.ttf} ${OSTRA_FONT_PATH_NotoSansCJK-Regular.ttc}
    2 0 1 ${OSTRA_GLYPH_DICTIONARY}
  DEPENDS ostra_glyphdict ${OSTRA_FONT_PATH_NotoSans-Regular.ttf} ${OSTRA_FONT_PATH_NotoSansCJK-Regular.ttc}
  COMMENT "Writing the glyph dictionary"
  VERBATIM)
list(APPEND OSTRA_EXTRA_RESOURCES "OstraStudio.Resources.Fonts.GlyphDictionary.bin=${OSTRA_GLYPH_DICTIONARY}")
