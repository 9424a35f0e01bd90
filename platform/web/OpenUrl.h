// Opening a checked http(s) or mailto address from the browser build.
#pragma once

#include <string>

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>

// The address goes to the page as data, never as code.
inline bool openUrlInBrowser(const std::string& url) {
    return EM_ASM_INT(
               {
                   var u = UTF8ToString($0);
                   if (u.toLowerCase().startsWith("mailto:")) {
                       window.location.href = u;
                   } else {
                       window.open(u, "_blank", "noopener");
                   }
                   return 1;
               },
               url.c_str()) != 0;
}
#endif
