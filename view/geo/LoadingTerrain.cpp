#include "view/geo/LoadingTerrain.h"

namespace orolume {

bool LoadingTerrain::open = false;
bool LoadingTerrain::finish = false;

void LoadingTerrain::Open() {
  if (open) return;
  open = true;
}

void LoadingTerrain::Close() {
  if (!open) return;
  open = false;
  finish = true;
}

}  // namespace orolume
