#include "ui/screens/held_input_lock.h"

#include "ui/screens/ui_manager.h"

void HeldInputLock::Take(UIManager* manager, std::source_location where) {
  Release();
  if (manager) lock_ = manager->LockInput(where);
}
