# The sound-font benchmark against FluidSynth's library, which only this
# program links. Its MIDI file is written at build time by a python3-mido
# script.
if(TARGET soundfont_vs_fluidsynth)
  pkg_check_modules(FLUIDSYNTH IMPORTED_TARGET fluidsynth)
  # Debian's python3, where python3-mido installs; another one on the
  # path (a user's own) would not have it.
  find_program(OSTRA_BENCH_PYTHON3 python3 PATHS /usr/bin NO_DEFAULT_PATH)
  set(mido_found FALSE)
  if(OSTRA_BENCH_PYTHON3)
    execute_process(COMMAND ${OSTRA_BENCH_PYTHON3} -c "import mido" RESULT_VARIABLE mido_missing
      OUTPUT_QUIET ERROR_QUIET)
    if(mido_missing EQUAL 0)
      set(mido_found TRUE)
    endif()
  endif()
  if(FLUIDSYNTH_FOUND AND mido_found AND TARGET ostra_midi)
    set(midi ${CMAKE_BINARY_DIR}/bench/soundfont_vs_fluidsynth.mid)
    add_custom_command(OUTPUT ${midi}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/bench
      COMMAND ${OSTRA_BENCH_PYTHON3} ${CMAKE_CURRENT_SOURCE_DIR}/soundfont_vs_fluidsynth_midi.py ${midi}
      DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/soundfont_vs_fluidsynth_midi.py
      COMMENT "Writing the sound-font benchmark's MIDI file")
    add_custom_target(soundfont_vs_fluidsynth_midi DEPENDS ${midi})
    add_dependencies(soundfont_vs_fluidsynth soundfont_vs_fluidsynth_midi)
    target_link_libraries(soundfont_vs_fluidsynth PRIVATE ostra_midi PkgConfig::FLUIDSYNTH)
    target_compile_definitions(soundfont_vs_fluidsynth PRIVATE
      OSTRA_BENCH_MIDI="${midi}" OSTRA_BENCH_SF3="${OSTRA_BUILTIN_SOUNDFONT_FILE}"
      OSTRA_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  else()
    # Without its comparison the program would measure nothing.
    set_target_properties(soundfont_vs_fluidsynth PROPERTIES EXCLUDE_FROM_ALL ON)
    message(STATUS "soundfont_vs_fluidsynth needs libfluidsynth-dev and python3-mido; left out")
  endif()
endif()
