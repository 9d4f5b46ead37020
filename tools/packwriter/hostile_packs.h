#pragma once

#include "tools/packwriter/pack_writer.h"

namespace vosk::tools {

// Packs made to hurt the readers, for tests and fuzz seeds. Every entry lies in folder 0.

// levels layouts from entry 0 on, each holding the next as a nested layout; the last holds a
// colour quad.
PackWriter nestedLayouts(int levels);

// The same chain made of animations: one track, one key, the next animation nested in it.
PackWriter nestedAnimations(int levels);

// levels layouts from entry 0 on, each holding the next twice, so that the nodes double at
// every level; the last holds a colour quad.
PackWriter doublingLayouts(int levels);

}  // namespace vosk::tools
