# Debian's hardening flags for the Linux program and everything built with it: a stack
# protector, checked forms of the C library's string and memory functions (they need the
# optimizer, so builds without it go without), read-only relocations bound at start, and
# position-independent executables. The sanitizer and fuzz builds leave them out: their
# run-time checks cover the same ground and do not combine with the checked functions.
option(QUILLMERE_HARDENING "Build with the hardening flags (Linux)" ON)

if(QUILLMERE_HARDENING AND NOT WIN32 AND NOT QUILLMERE_BUILD_FUZZ AND NOT CMAKE_CXX_FLAGS MATCHES "-fsanitize")
  add_compile_options(-fstack-protector-strong -Wformat -Werror=format-security
                      "$<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>")
  add_link_options(-Wl,-z,relro -Wl,-z,now)
  include(CheckPIESupported)
  check_pie_supported()
endif()
