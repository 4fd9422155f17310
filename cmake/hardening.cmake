# Release builds get the hardening that Debian's dpkg-buildflags gives a package (fortified
# library calls, stack protector, format checks, read-only relocations bound at start-up), so the
# package made by cpack passes lintian's hardening checks. Other build types are left as they are:
# the sanitizer build does its own checking, and a debug build wants no optimisation.
set(RESMORA_HARDENING_COMPILE
    -U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=2 -fstack-protector-strong -Wformat -Werror=format-security -Wdate-time)
set(RESMORA_HARDENING_LINK -Wl,-z,relro -Wl,-z,now)
add_compile_options("$<$<CONFIG:Release>:${RESMORA_HARDENING_COMPILE}>")
add_link_options("$<$<CONFIG:Release>:${RESMORA_HARDENING_LINK}>")
