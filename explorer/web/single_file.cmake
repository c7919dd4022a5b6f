# Makes the page one self-contained file: index.html with page.css, the
# page's script (page.js), the module (explorer_data.js) and its loader
# (explorer.js) written into it, so it opens from file:// or any web space without a request.
#   cmake -DDIR=<page folder> -DOUTPUT=<file> -P single_file.cmake
file(READ ${DIR}/index.html page)
foreach(part page.css explorer_data.js page.js explorer.js)
  file(READ ${DIR}/${part} text)
  if(part STREQUAL "page.css")
    set(tag "<link rel=\"stylesheet\" href=\"page.css\">")
    set(inline "<style>\n${text}</style>")
  else()
    # Inside a script element only "</script" would end it early.
    string(REPLACE "</script" "<\\/script" text "${text}")
    set(tag "<script src=\"${part}\"></script>")
    set(inline "<script>\n${text}</script>")
  endif()
  string(FIND "${page}" "${tag}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "index.html has no ${tag} to replace")
  endif()
  string(REPLACE "${tag}" "${inline}" page "${page}")
endforeach()
file(WRITE ${OUTPUT} "${page}")
