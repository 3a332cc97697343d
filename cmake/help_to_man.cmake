# cmake -DPROGRAM=path -DNAME=name -DSUMMARY=text -DVERSION=x -DOUTPUT=file.1.gz -P help_to_man.cmake
# A man page (section 1) made from the program's --help text, kept as it is printed.
execute_process(COMMAND ${PROGRAM} --help OUTPUT_VARIABLE help RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR help STREQUAL "")
  message(FATAL_ERROR "${PROGRAM} --help failed (${status})")
endif()
# A program with commands (a "Commands:" list in its help, as kalto-tool) gets each
# command's help after its own.
string(FIND "${help}" "\nCommands:\n" at)
if(at GREATER -1)
  string(SUBSTRING "${help}" ${at} -1 list)
  string(REGEX MATCHALL "\n  [a-z][a-z0-9-]*" names "${list}")
  foreach(name IN LISTS names)
    string(STRIP "${name}" name)
    execute_process(COMMAND ${PROGRAM} ${name} --help OUTPUT_VARIABLE text RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "${PROGRAM} ${name} --help failed (${status})")
    endif()
    string(APPEND help "\n${text}")
  endforeach()
endif()
# roff: a backslash is written \e; a line starting with "." or "'" would be a request.
string(REPLACE "\\" "\\e" help "${help}")
string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" help "${help}")
string(TOUPPER ${NAME} title)
string(REGEX REPLACE "\\.gz$" "" page ${OUTPUT})
file(WRITE ${page} ".TH \"${title}\" 1 \"\" \"kalto ${VERSION}\" \"User Commands\"\n"
     ".SH NAME\n${NAME} \\- ${SUMMARY}\n"
     ".SH DESCRIPTION\n.nf\n${help}.fi\n")
execute_process(COMMAND gzip -9nf ${page} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "gzip failed for ${page}")
endif()
