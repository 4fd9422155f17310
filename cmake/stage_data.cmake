# Copies data/RSQTemplate.htm and data/Help/ into DST when they exist; a missing file is no error.
if(EXISTS "${SRC}/RSQTemplate.htm")
  file(COPY "${SRC}/RSQTemplate.htm" DESTINATION "${DST}")
endif()
if(EXISTS "${SRC}/Help")
  file(COPY "${SRC}/Help" DESTINATION "${DST}")
endif()
