# The programs, one call each: demo_program(<Name> [TICKS] [LIBS <lib>...]
# [TEST_LIBS <lib>...]) (cmake/DemoProgram.cmake). Everything else about a
# program comes from the conventions of its folder. The build includes this
# file, and the scripts list the programs from it with
# `cmake -P cmake/ListPrograms.cmake`, so it holds demo_program() calls only.
demo_program(Marrowfen LIBS graph)
demo_program(Quillstep LIBS graph)
demo_program(Brindlecot)
demo_program(Wendlecrest)
demo_program(Hestergrove TICKS)
demo_program(Pellimore)
demo_program(Orrinvale)
demo_program(Ketterby)
demo_program(Fallowick)
