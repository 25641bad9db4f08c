# Warnings and sanitizers for our own targets only; third-party headers stay quiet.
function(brelvin_target_options target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Woverloaded-virtual -Werror)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # GCC 12 raises false positives on coroutine frames and std::function moves, and at -O3 on a string
    # literal prepended to a std::string (its bug 105651, -Wrestrict).
    target_compile_options(${target} PRIVATE -Wno-maybe-uninitialized -Wno-mismatched-new-delete -Wno-restrict)
  endif()
endfunction()

if(BRELVIN_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

set(BRELVIN_ASSETS_DIR "${CMAKE_SOURCE_DIR}/assets" CACHE PATH "Where the app reads its assets")
