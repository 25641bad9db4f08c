# Warnings and sanitizers for our own targets only; third-party headers stay quiet.
function(brelvin_target_options target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Woverloaded-virtual -Werror)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # GCC 12 raises false positives on coroutine frames and std::function moves, and at -O3 on a string
    # literal prepended to a std::string (its bug 105651, -Wrestrict).
    target_compile_options(${target} PRIVATE -Wno-maybe-uninitialized -Wno-mismatched-new-delete -Wno-restrict)
  endif()
endfunction()

# A library the program opens itself (dlopen) rather than links: its soname, as the dynamic linker would
# name it, and its folder, from the library file CMake found.
function(brelvin_library_soname library soname_var dir_var)
  file(REAL_PATH "${library}" real)
  get_filename_component(dir "${real}" DIRECTORY)
  get_filename_component(name "${real}" NAME)
  string(REGEX MATCH "^.*\\.so\\.[0-9]+" soname "${name}")
  if(NOT soname)
    message(FATAL_ERROR "Cannot tell the soname of ${real}")
  endif()
  set(${soname_var} "${soname}" PARENT_SCOPE)
  set(${dir_var} "${dir}" PARENT_SCOPE)
endfunction()

if(BRELVIN_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
elseif(NOT BRELVIN_FUZZ)
  # Each function and datum in a section of its own, so that the linker leaves out what nothing calls (of
  # ours, of the templates we instantiate, of the C++ runtime built in): the program's pages are mapped at
  # every start, and a smaller file is less of them resident.
  add_compile_options(-ffunction-sections -fdata-sections)
  add_link_options(-Wl,--gc-sections)
endif()

set(BRELVIN_ASSETS_DIR "${CMAKE_SOURCE_DIR}/assets" CACHE PATH "The assets the build installs")

# The program finds its assets from where it runs, never from the source tree: installed, they are
# <prefix>/share/brelvin/assets beside <prefix>/bin. The build tree gets the same shape, a link from
# <build>/share/brelvin/assets to the source's assets, so every program built one folder below the build
# root (app/, tests/, bench/, fuzz/) finds them the same way without installing.
set(BRELVIN_INSTALL_ASSETSDIR "${CMAKE_INSTALL_DATADIR}/brelvin/assets")
file(RELATIVE_PATH BRELVIN_ASSETS_RELATIVE "${CMAKE_INSTALL_FULL_BINDIR}"
     "${CMAKE_INSTALL_PREFIX}/${BRELVIN_INSTALL_ASSETSDIR}")
cmake_path(ABSOLUTE_PATH BRELVIN_ASSETS_RELATIVE BASE_DIRECTORY "${CMAKE_BINARY_DIR}/app" NORMALIZE
           OUTPUT_VARIABLE BRELVIN_BUILD_ASSETS_LINK)
cmake_path(IS_PREFIX CMAKE_BINARY_DIR "${BRELVIN_BUILD_ASSETS_LINK}" NORMALIZE BRELVIN_LINK_IN_BUILD)
if(BRELVIN_LINK_IN_BUILD)
  cmake_path(GET BRELVIN_BUILD_ASSETS_LINK PARENT_PATH BRELVIN_BUILD_ASSETS_PARENT)
  file(MAKE_DIRECTORY "${BRELVIN_BUILD_ASSETS_PARENT}")
  file(CREATE_LINK "${BRELVIN_ASSETS_DIR}" "${BRELVIN_BUILD_ASSETS_LINK}" SYMBOLIC)
else()
  message(WARNING "The install's assets folder (${BRELVIN_ASSETS_RELATIVE} from its programs) lies outside "
                  "the build tree: programs run from the build need BRELVIN_ASSETS set.")
endif()
