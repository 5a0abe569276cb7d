# terminal_warnings(<target>): the project's warning set, errors when TERMINAL_WERROR is on.
function(terminal_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
                                           -Wold-style-cast -Wcast-align -Woverloaded-virtual)
  if(TERMINAL_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
