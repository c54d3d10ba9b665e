# Build steps of the MIDI tests.
#
# test_midi plays its imports on a small test bank embedded under the
# built-in bank's resource name: its own resource table is linked as an
# object file, so the linker never pulls the program's table from its
# archive. The probe tool keeps the program's real table and bank.

# Debian's interpreter, which has python3-mido, even where another python3
# comes first on the PATH.
# Without any, the fixture tests fail and say so; the rest still builds.
find_program(OSTRA_MIDI_PYTHON NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH)
find_program(OSTRA_MIDI_PYTHON NAMES python3)
if(NOT OSTRA_MIDI_PYTHON)
  set(OSTRA_MIDI_PYTHON python3)
endif()

set(midi_test_dir ${CMAKE_BINARY_DIR}/tests/midi)
set(test_bank ${midi_test_dir}/TestBank.sf2)
add_custom_command(OUTPUT ${test_bank}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${midi_test_dir}
  COMMAND ${OSTRA_MIDI_PYTHON} ${CMAKE_SOURCE_DIR}/tests/midi/generators/make_test_bank.py ${test_bank}
  DEPENDS ${CMAKE_SOURCE_DIR}/tests/midi/generators/make_test_bank.py
  COMMENT "Writing the MIDI tests' sound-font bank"
  VERBATIM)
add_custom_target(midi_test_bank DEPENDS ${test_bank})

set(builtin_bank_resource "OstraStudio.Resources.SoundFonts.FluidR3Mono_GM.sf3")
foreach(entry IN LISTS OSTRA_EXTRA_RESOURCES)
  if(entry MATCHES "^(OstraStudio\\.Resources\\.SoundFonts\\.[^=]*\\.sf3)=")
    set(builtin_bank_resource ${CMAKE_MATCH_1})
  endif()
endforeach()

set(test_table ${midi_test_dir}/MidiTestResources.S)
file(WRITE ${test_table}.tmp
  "\t.section .data.rel.ro,\"aw\"\n\t.balign 8\n\t.global ostra_resource_table\nostra_resource_table:\n"
  "\t.quad midi_test_bank_name, midi_test_bank, midi_test_bank_end - midi_test_bank\n"
  "\t.quad 0, 0, 0\n\t.section .rodata\nmidi_test_bank_name:\n\t.asciz \"${builtin_bank_resource}\"\n"
  "\t.balign 16\nmidi_test_bank:\n\t.incbin \"${test_bank}\"\nmidi_test_bank_end:\n\t.byte 0\n"
  "\t.section .note.GNU-stack,\"\",@progbits\n")
file(COPY_FILE ${test_table}.tmp ${test_table} ONLY_IF_DIFFERENT)
set_source_files_properties(${test_table} PROPERTIES OBJECT_DEPENDS ${test_bank})
target_sources(test_midi PRIVATE ${test_table})
add_dependencies(test_midi midi_test_bank)

add_executable(midi_probe ${CMAKE_SOURCE_DIR}/tests/midi/tools/MidiProbe.cpp)
target_link_libraries(midi_probe PRIVATE ostra_midi)
target_compile_definitions(midi_probe PRIVATE OSTRA_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
set_target_properties(midi_probe PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${midi_test_dir})
add_dependencies(test_midi midi_probe)

target_compile_definitions(test_midi PRIVATE
  OSTRA_MIDI_PYTHON="${OSTRA_MIDI_PYTHON}"
  OSTRA_MIDI_PROBE="$<TARGET_FILE:midi_probe>")

# Neither program plays the demo songs.
set_target_properties(test_midi midi_probe PROPERTIES OSTRA_WITHOUT_DEMO_SONGS ON)
