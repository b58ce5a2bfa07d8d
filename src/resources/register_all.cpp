#include "resources/register_all.h"

namespace resources {

void RegisterAll() { RegisterMainFrame(); }

}  // namespace resources
