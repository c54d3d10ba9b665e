# The built-in General MIDI bank comes from a Debian package at build time
# and is embedded as a resource; it is never committed. Its version (the
# package's, without the Debian revision) is part of its display name.
set(OSTRA_BUILTIN_SOUNDFONT_PACKAGE fluidr3mono-gm-soundfont)
set(OSTRA_BUILTIN_SOUNDFONT_FILE /usr/share/fluidr3mono-gm-soundfont/FluidR3Mono_GM.sf3)
find_program(OSTRA_DPKG_QUERY dpkg-query)
if(OSTRA_DPKG_QUERY)
  execute_process(COMMAND ${OSTRA_DPKG_QUERY} -L ${OSTRA_BUILTIN_SOUNDFONT_PACKAGE}
    OUTPUT_VARIABLE _sf_files ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
  string(REGEX MATCH "[^\n]*/FluidR3Mono_GM\\.sf3" _sf_listed "${_sf_files}")
  if(_sf_listed)
    set(OSTRA_BUILTIN_SOUNDFONT_FILE ${_sf_listed})
  endif()
  execute_process(COMMAND ${OSTRA_DPKG_QUERY} -W -f=\${Version} ${OSTRA_BUILTIN_SOUNDFONT_PACKAGE}
    OUTPUT_VARIABLE _sf_version ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
endif()
if(NOT EXISTS ${OSTRA_BUILTIN_SOUNDFONT_FILE})
  message(FATAL_ERROR "The built-in General MIDI bank ${OSTRA_BUILTIN_SOUNDFONT_FILE} is missing: "
    "install the Debian package ${OSTRA_BUILTIN_SOUNDFONT_PACKAGE} (scripts/install-deps.sh).")
endif()
string(REGEX REPLACE "-[^-]*$" "" OSTRA_BUILTIN_SOUNDFONT_VERSION "${_sf_version}")
if(NOT OSTRA_BUILTIN_SOUNDFONT_VERSION)
  message(FATAL_ERROR "Cannot read the version of ${OSTRA_BUILTIN_SOUNDFONT_PACKAGE}.")
endif()
list(APPEND OSTRA_EXTRA_RESOURCES
  "OstraStudio.Resources.SoundFonts.FluidR3Mono_GM.sf3=${OSTRA_BUILTIN_SOUNDFONT_FILE}")
