#include "core/layout/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace brelvin {

std::string ShortTypeName(const std::type_info& type) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> demangled(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  std::string name = status == 0 && demangled ? std::string(demangled.get()) : std::string(type.name());
  // Only the last qualifier goes: a template argument keeps its own namespaces.
  const std::size_t templateStart = name.find('<');
  const std::size_t lastColon = name.rfind("::", templateStart);
  if (lastColon != std::string::npos) name.erase(0, lastColon + 2);
  return name;
}

}  // namespace brelvin
