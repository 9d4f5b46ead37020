#include "engine/core/log_message.h"

// Proves the engine builds and links; replaced by the game host.
int main() {
    vosk::LogMessage(vosk::LOG_INFO) << "Inkblade engine ready";
    return 0;
}
