#include "apps/web/web_host.hpp"

#include <string>

extern "C" {
/// Hands a host call to the page; the page ignores those it has nothing for.
void web_host_call(const char* method, const char* arg);
/// Asks the page a true-or-false host question.
int web_host_bool(const char* method);
}

namespace web {

void WebHost::call(std::string_view method, std::optional<std::string_view> arg) {
  web_host_call(std::string(method).c_str(), std::string(arg.value_or("")).c_str());
}

bool WebHost::call_bool(std::string_view method) { return web_host_bool(std::string(method).c_str()) != 0; }

}  // namespace web
