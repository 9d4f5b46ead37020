/*
 * Defines the platform text entry hook, null until one registers.
 */
#include "engine/scene/text_entry.h"

namespace vosk {

TextEntry* (*TextEntryFactory::createTextEntry)(const TextEntryParams&) = nullptr;

}  // namespace vosk
