# Compiles every file under Resources/ and DemoSongs/ into the executable.
# The generated assembler file pulls each file in with .incbin and lays out a
# table of {name, data, size} that platform/Resources.cpp walks. Names are the
# dotted form of the path: Resources/Images/Add.tga is
# "OstraStudio.Resources.Images.Add.tga".
#
# Files taken from Debian packages at build time are added through the list
# OSTRA_EXTRA_RESOURCES of "dotted.name=/absolute/path" entries.

function(ostra_embed_resources target)
  file(GLOB_RECURSE files CONFIGURE_DEPENDS
    ${CMAKE_SOURCE_DIR}/Resources/* ${CMAKE_SOURCE_DIR}/DemoSongs/*)
  set(entries)
  foreach(f IN LISTS files)
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${f})
    string(REPLACE "/" "." dotted "${rel}")
    list(APPEND entries "OstraStudio.${dotted}=${f}")
  endforeach()
  list(APPEND entries ${OSTRA_EXTRA_RESOURCES})

  set(asm "${CMAKE_BINARY_DIR}/generated/resources.S")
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
endfunction()
