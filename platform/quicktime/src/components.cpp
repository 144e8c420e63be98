// The component registry: the components the library offers and the instances opened on
// them.
#include "library.h"

namespace qtimpl {

OSType InstanceType(ComponentInstance) { return 0; }

}  // namespace qtimpl
