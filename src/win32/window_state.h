// The state of a window of ours, kept with the window itself (in its GWLP_USERDATA) rather
// than in globals: the Win32 samples' BaseWindow, written once, which also deletes the
// state when the window goes.
//
// A window class's procedure is WindowProcedure<State, Make, Handle>:
//   WM_NCCREATE   Make(window, creation) makes the window's state; none fails the creation
//   after it      every message, WM_NCDESTROY included, goes to Handle(window, state, ...)
//   WM_NCDESTROY  the last message a window gets: once Handle has had it, the state is
//                 deleted
// The messages some windows get before WM_NCCREATE (WM_GETMINMAXINFO) have the system's
// default handling.
#pragma once

#include <windows.h>

#include <memory>

namespace win32 {

template <class State>
using MakeState = std::unique_ptr<State> (*)(HWND window, const CREATESTRUCTW& creation);

template <class State>
using HandleMessage = LRESULT (*)(HWND window, State& state, UINT msg, WPARAM wp, LPARAM lp);

// The state of a window of a class whose procedure is a WindowProcedure<State, ...>; null
// before WM_NCCREATE and after WM_NCDESTROY.
template <class State>
State* StateOf(HWND window) {
    return reinterpret_cast<State*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

template <class State, MakeState<State> Make, HandleMessage<State> Handle>
LRESULT CALLBACK WindowProcedure(HWND window, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_NCCREATE) {
        std::unique_ptr<State> state = Make(window, *reinterpret_cast<CREATESTRUCTW*>(lp));
        if (!state) return FALSE;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(state.release()));
        return DefWindowProcW(window, msg, wp, lp);
    }
    State* state = StateOf<State>(window);
    if (!state) return DefWindowProcW(window, msg, wp, lp);
    const LRESULT result = Handle(window, *state, msg, wp, lp);
    if (msg == WM_NCDESTROY) {
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        delete state;
    }
    return result;
}

}  // namespace win32
