# Installs what the browser tests take from npm (tests/web/npm) into the build folder, exactly
# as the committed lock file says, with no browser download: cmake -DSOURCE=... -DDEST=... -P
file(MAKE_DIRECTORY "${DEST}")
file(COPY "${SOURCE}/package.json" "${SOURCE}/package-lock.json" DESTINATION "${DEST}")
set(ENV{PUPPETEER_SKIP_DOWNLOAD} 1)
set(ENV{PUPPETEER_SKIP_CHROME_DOWNLOAD} 1)
set(ENV{PUPPETEER_SKIP_CHROME_HEADLESS_SHELL_DOWNLOAD} 1)
set(ENV{npm_config_update_notifier} false)
execute_process(
  COMMAND npm ci --ignore-scripts --no-audit --no-fund
  WORKING_DIRECTORY "${DEST}"
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "npm ci in ${DEST} failed (${result})")
endif()
