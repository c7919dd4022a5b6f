# Copies one of the page's files into the build without what only its
# readers need: indentation, whole-line comments and blank lines. Nothing
# within a line changes, so the code runs as written.
#   cmake -DIN=<file> -DOUT=<file> -P compact.cmake
file(READ ${IN} text)
set(text "\n${text}")
string(REGEX REPLACE "\n[ \t]+" "\n" text "${text}")
if(IN MATCHES "\\.css$")
  string(REGEX REPLACE "/\\*([^*]|\\*+[^*/])*\\*+/" "" text "${text}")
else()
  string(REGEX REPLACE "\n//[^\n]*" "" text "${text}")
endif()
string(REGEX REPLACE "\n\n+" "\n" text "${text}")
string(REGEX REPLACE "^\n" "" text "${text}")
file(WRITE ${OUT} "${text}")
