# help2man over a program's --help, its section headings in Portuguese, compressed.
# help2man reads its own arguments as Latin-1: the accented texts go in afterwards.
execute_process(COMMAND ${HELP2MAN} --no-info --locale=C.UTF-8 --section=1 --name=@SUMMARY@
                        --manual=@MANUAL@ ${PROGRAM}
                OUTPUT_VARIABLE page RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "help2man ${PROGRAM}: ${failed}")
endif()
foreach(pair "NAME;NOME" "SYNOPSIS;SINOPSE" "DESCRIPTION;DESCRIÇÃO" "OPTIONS;OPÇÕES"
             "AUTHOR;AUTOR" "SEE ALSO;VEJA TAMBÉM" "REPORTING BUGS;PROBLEMAS" "COPYRIGHT;DIREITOS")
  list(GET pair 0 from)
  list(GET pair 1 to)
  string(REPLACE ".SH ${from}\n" ".SH ${to}\n" page "${page}")
  string(REPLACE ".SH \"${from}\"\n" ".SH \"${to}\"\n" page "${page}")
endforeach()
if(NAME STREQUAL "lumivar")
  set(summary "programa de fidelidade da loja")
else()
  set(summary "cria e mantém a instalação do Lumivar")
endif()
string(REPLACE "@SUMMARY@" "${summary}" page "${page}")
string(REPLACE "@MANUAL@" "Comandos do usuário" page "${page}")
get_filename_component(dir ${OUTPUT} DIRECTORY)
file(WRITE ${dir}/${NAME}.1 "${page}")
execute_process(COMMAND gzip -9n -f ${dir}/${NAME}.1 RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "gzip ${NAME}.1")
endif()
