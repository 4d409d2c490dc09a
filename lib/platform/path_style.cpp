#include "quorva/platform/path_style.h"

#include "quorva/platform/system_calls.h"

namespace quorva::platform {

size_t PathCharacters(const char* path) { return Os().pathCharacters(path); }

std::string PlatformPathForm(const char* path) { return Os().platformPathForm(path); }

}  // namespace quorva::platform
