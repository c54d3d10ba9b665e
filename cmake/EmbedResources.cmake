# Compiles every file under Resources/ and DemoSongs/ into the executable.
# The generated assembler file pulls each file in with .incbin and lays out a
# table of {name, data, size} that platform/Resources.cpp walks. Names are the
# dotted form of the path: Resources/Images/Add.tga is
# "OstraStudio.Resources.Images.Add.tga".
#
# Images, cursors and window icons are committed as SVG drawings and never
# embedded as such: each drawing is rasterised at build time (rsvg-convert,
# then scripts/png2tga) into TGA files in the build tree, which are embedded
# under the name the source path would have:
#   Resources/Images/<Name>.svg   -> <Name>.tga, <Name>@2x.tga, <Name>@4x.tga
#                                    (the tiles of OSTRA_SINGLE_SCALE_IMAGES 1x only)
#   Resources/Cursors/<Name>.svg  -> <Name>32.tga, <Name>48.tga, <Name>64.tga
#   Resources/Icons/<Name>.svg    -> <Name>16.tga ... <Name>128.tga
#
# The demo songs (OSTRA_DEMO_SONGS, in the order the program lists them) are
# written at build time by scripts/demosongs with the program's own project
# file code and embedded as "OstraStudio.DemoSongs.<Name>.osp".
#
# Files taken from Debian packages at build time are added through the list
# OSTRA_EXTRA_RESOURCES of "dotted.name=/absolute/path" entries.
#
# `ostra_resources` is what libraries link. The demo-song writer itself links
# the libraries too, so a target with the property OSTRA_WITHOUT_DEMO_SONGS
# gets the table without the songs (which do not exist before it has run).

set(OSTRA_SINGLE_SCALE_IMAGES Check YellowChecker)
set(OSTRA_IMAGE_ZOOMS "1=" "2=@2x" "4=@4x")
set(OSTRA_CURSOR_ZOOMS "1=32" "1.5=48" "2=64")
set(OSTRA_ICON_SIZES 16 24 32 48 64 128)
set(OSTRA_DEMO_SONGS
  MountainKing MinuetInG Greensleeves TheEntertainer CanCan OdeToJoy Canon)

find_program(OSTRA_RSVG_CONVERT rsvg-convert REQUIRED)

# Appends "name=path" of each TGA made from one SVG to out_entries.
function(ostra_rasterise_svg svg dotted_folder out_folder kind out_entries)
  get_filename_component(base ${svg} NAME_WE)
  set(commands)
  set(outputs)
  set(svg_entries)
  if(kind STREQUAL "image")
    set(steps ${OSTRA_IMAGE_ZOOMS})
    if(base IN_LIST OSTRA_SINGLE_SCALE_IMAGES)
      set(steps "1=")
    endif()
  elseif(kind STREQUAL "cursor")
    set(steps ${OSTRA_CURSOR_ZOOMS})
  else()
    set(steps)
    foreach(size IN LISTS OSTRA_ICON_SIZES)
      list(APPEND steps "size${size}=${size}")
    endforeach()
  endif()
  foreach(step IN LISTS steps)
    string(FIND "${step}" "=" eq)
    string(SUBSTRING "${step}" 0 ${eq} scale)
    math(EXPR start "${eq} + 1")
    string(SUBSTRING "${step}" ${start} -1 suffix)
    set(png "${out_folder}/png/${base}${suffix}.png")
    set(tga "${out_folder}/${base}${suffix}.tga")
    if(scale MATCHES "^size")
      string(SUBSTRING "${scale}" 4 -1 px)
      set(size_args --width ${px} --height ${px})
    else()
      set(size_args --zoom ${scale})
    endif()
    list(APPEND commands
      COMMAND ${OSTRA_RSVG_CONVERT} ${size_args} --format png --output ${png} ${svg}
      COMMAND ostra_png2tga ${png} ${tga})
    list(APPEND outputs ${tga})
    list(APPEND svg_entries "OstraStudio.${dotted_folder}.${base}${suffix}.tga=${tga}")
  endforeach()
  add_custom_command(OUTPUT ${outputs}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${out_folder}/png
    ${commands}
    DEPENDS ${svg} ostra_png2tga
    COMMENT "Rasterising ${dotted_folder}.${base}"
    VERBATIM)
  set(${out_entries} ${${out_entries}} ${svg_entries} PARENT_SCOPE)
endfunction()

# Writes the assembler table of the given entries and a static library of it;
# `built` is the custom target that makes the files of the build tree.
function(ostra_resource_table target asm entries built)
  set(body "\t.section .data.rel.ro,\"aw\"\n\t.balign 8\n\t.global ostra_resource_table\nostra_resource_table:\n")
  set(blobs "")
  set(names "")
  set(deps)
  set(i 0)
  foreach(e IN LISTS entries)
    string(FIND "${e}" "=" eq)
    string(SUBSTRING "${e}" 0 ${eq} name)
    math(EXPR start "${eq} + 1")
    string(SUBSTRING "${e}" ${start} -1 path)
    string(APPEND body "\t.quad ostra_res_name_${i}, ostra_res_${i}, ostra_res_${i}_end - ostra_res_${i}\n")
    string(APPEND names "ostra_res_name_${i}:\n\t.asciz \"${name}\"\n")
    string(APPEND blobs "\t.balign 16\nostra_res_${i}:\n\t.incbin \"${path}\"\nostra_res_${i}_end:\n\t.byte 0\n")
    list(APPEND deps "${path}")
    math(EXPR i "${i} + 1")
  endforeach()
  string(APPEND body "\t.quad 0, 0, 0\n\t.section .rodata\n${names}${blobs}\t.section .note.GNU-stack,\"\",@progbits\n")
  file(WRITE "${asm}.tmp" "${body}")
  file(COPY_FILE "${asm}.tmp" "${asm}" ONLY_IF_DIFFERENT)

  add_library(${target} STATIC ${asm})
  set_source_files_properties(${asm} PROPERTIES OBJECT_DEPENDS "${deps}")
  add_dependencies(${target} ${built})
endfunction()

function(ostra_embed_resources target)
  add_executable(ostra_png2tga ${CMAKE_SOURCE_DIR}/scripts/png2tga/png2tga.cpp)

  file(GLOB_RECURSE files CONFIGURE_DEPENDS
    ${CMAKE_SOURCE_DIR}/Resources/* ${CMAKE_SOURCE_DIR}/DemoSongs/*)
  set(entries)
  foreach(f IN LISTS files)
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${f})
    get_filename_component(folder ${rel} DIRECTORY)
    string(REPLACE "/" "." dotted_folder "${folder}")
    if(f MATCHES "\\.svg$")
      if(folder STREQUAL "Resources/Images")
        ostra_rasterise_svg(${f} ${dotted_folder} ${CMAKE_BINARY_DIR}/${folder} image entries)
      elseif(folder STREQUAL "Resources/Cursors")
        ostra_rasterise_svg(${f} ${dotted_folder} ${CMAKE_BINARY_DIR}/${folder} cursor entries)
      elseif(folder STREQUAL "Resources/Icons")
        ostra_rasterise_svg(${f} ${dotted_folder} ${CMAKE_BINARY_DIR}/${folder} icon entries)
      endif()
      continue()
    endif()
    string(REPLACE "/" "." dotted "${rel}")
    list(APPEND entries "OstraStudio.${dotted}=${f}")
  endforeach()
  list(APPEND entries ${OSTRA_EXTRA_RESOURCES})

  set(song_folder ${CMAKE_BINARY_DIR}/DemoSongs)
  set(song_entries)
  set(song_files)
  set(songs)
  if(EXISTS ${CMAKE_SOURCE_DIR}/scripts/demosongs/CMakeLists.txt)
    set(songs ${OSTRA_DEMO_SONGS})
  endif()
  foreach(song IN LISTS songs)
    set(osp ${song_folder}/${song}.osp)
    add_custom_command(OUTPUT ${osp}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${song_folder}
      COMMAND ostra_demosongs ${song} ${osp}
      DEPENDS ostra_demosongs
      COMMENT "Writing demo song ${song}"
      VERBATIM)
    list(APPEND song_entries "OstraStudio.DemoSongs.${song}.osp=${osp}")
    list(APPEND song_files ${osp})
  endforeach()

  set(built_files)
  foreach(e IN LISTS entries)
    if(e MATCHES "=${CMAKE_BINARY_DIR}/Resources/")
      string(REGEX REPLACE "^[^=]*=" "" path "${e}")
      list(APPEND built_files ${path})
    endif()
  endforeach()
  add_custom_target(${target}_images DEPENDS ${built_files})
  add_custom_target(${target}_demo_songs DEPENDS ${song_files})
  add_dependencies(${target}_demo_songs ${target}_images)

  set(all_entries ${entries} ${song_entries})
  set(generated ${CMAKE_BINARY_DIR}/generated)
  ostra_resource_table(${target}_without_demo_songs ${generated}/resources_without_demo_songs.S
    "${entries}" ${target}_images)
  ostra_resource_table(${target}_all ${generated}/resources.S
    "${all_entries}" ${target}_demo_songs)

  # Chosen per executable; static libraries that link `ostra_resources` get no
  # target-level dependency on a table (they are never linked themselves), so
  # the demo-song writer can link them before the songs exist.
  add_library(${target} INTERFACE)
  set(table $<IF:$<BOOL:$<TARGET_PROPERTY:OSTRA_WITHOUT_DEMO_SONGS>>,${target}_without_demo_songs,${target}_all>)
  target_link_libraries(${target} INTERFACE $<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:${table}>)
endfunction()
