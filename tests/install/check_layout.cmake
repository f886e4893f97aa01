# What a desktop and a packager look for in the installed tree USR.
set(want
  bin/pekorina bin/pekorina-sim
  share/man/man6/pekorina.6.gz share/man/man6/pekorina-sim.6.gz
  share/doc/pekorina/copyright share/mime/packages/${APP_ID}.xml)
foreach(size 16 32 48 64 128 256)
  list(APPEND want share/icons/hicolor/${size}x${size}/apps/${APP_ID}.png
    share/icons/hicolor/${size}x${size}/mimetypes/application-x-pekorina-registration.png)
endforeach()
foreach(sound ${SOUNDS})
  get_filename_component(name ${sound} NAME)
  list(APPEND want share/pekorina/${name})
endforeach()
set(missing)
foreach(f ${want})
  if(NOT EXISTS "${USR}/${f}")
    list(APPEND missing ${f})
  endif()
endforeach()
if(missing)
  message(FATAL_ERROR "missing from the installed tree: ${missing}")
endif()
