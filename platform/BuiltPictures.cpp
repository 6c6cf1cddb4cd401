// Registers the pictures drawn at build time with the Qt resource system.
#include "platform/BuiltPictures.h"

#include <QtCore/qglobal.h>

// Q_INIT_RESOURCE declares the resource's initialiser, which lives in the global namespace.
static void RegisterQvPictures() { Q_INIT_RESOURCE(qv_pictures); }

namespace platform::detail {

void RegisterBuiltPictures() {
  static const bool registered = (RegisterQvPictures(), true);
  static_cast<void>(registered);
}

}  // namespace platform::detail
