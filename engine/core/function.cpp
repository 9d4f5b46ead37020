/*
 * Thread entry body: a null pointer or an empty Function is skipped, and 0 is returned either way.
 */
#include "engine/core/function.h"

namespace vosk {

int runFunction(void* function) {
    Function<void()>* f = static_cast<Function<void()>*>(function);
    if (f != nullptr && f->functor() != nullptr) {
        f->functor()->call();
    }
    return 0;
}

}  // namespace vosk
