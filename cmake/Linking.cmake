# Links every executable with --as-needed where the linker takes it, so a
# program records only the shared libraries it calls into: a C++ program
# that uses nothing of libstdc++ does not load it at start-up. Debian's
# toolchain does this by default; others do not. Included at the top, so
# it covers every target defined after it.
include(CheckLinkerFlag)
check_linker_flag(CXX "LINKER:--as-needed" DEMO_LINKER_AS_NEEDED)
if(DEMO_LINKER_AS_NEEDED)
  add_link_options("LINKER:--as-needed")
endif()
