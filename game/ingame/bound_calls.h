#pragma once

#include "engine/app/app.h"
#include "engine/core/function.h"

namespace vosk {

// The callables behind the in-game buttons, one engine template per kind. A member is called
// through its pointer to member, so a subclass's override is reached. None owns its object.

// Calls view->member(stack): the handler of a posted call.
template <typename View>
using BoundMemberFunctor = MemberFunctor<void(ViewStack&), View, void (View::*)(ViewStack&)>;

// Calls view->member(pressed): the hold buttons' handler.
template <typename View>
using BoundMemberFunctor1 = MemberFunctor<void(bool), View, void (View::*)(bool)>;

// A press posts view->member(stack) as the App's deferred call: it runs at the start of a later
// frame, and a press while another call is pending is lost (the post's result is dropped).
template <typename View>
using PostingFunctor =
    ForwardingFunctor<void(), App, bool (App::*)(const App::Call&), BoundMemberFunctor<View>>;

template <typename View>
BoundMemberFunctor<View>* boundCall(View* view, void (View::*member)(ViewStack&)) {
    return new BoundMemberFunctor<View>(member, view);
}

template <typename View>
BoundMemberFunctor1<View>* boundHold(View* view, void (View::*member)(bool)) {
    return new BoundMemberFunctor1<View>(member, view);
}

template <typename View>
PostingFunctor<View>* postingCall(App* app, View* view, void (View::*member)(ViewStack&)) {
    return new PostingFunctor<View>(&App::post, app, BoundMemberFunctor<View>(member, view));
}

}  // namespace vosk
