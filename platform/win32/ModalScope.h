#pragma once
// The owner of a dialog or message box, and the windows it keeps disabled while it is open.

#include <windows.h>

#include <vector>

// For as long as it lives: the owner is the foreground window when that belongs to this process,
// else none; every other visible, enabled top-level window of the calling thread is disabled, and
// exactly those are enabled again at the end.
class ModalScope {
  public:
    ModalScope();
    ~ModalScope();
    ModalScope(const ModalScope&) = delete;
    ModalScope& operator=(const ModalScope&) = delete;

    HWND Owner() const { return owner_; }

  private:
    static BOOL CALLBACK DisableIfOwnThread(HWND window, LPARAM scope);

    HWND owner_ = nullptr;
    std::vector<HWND> disabled_;
};

// COM for the common dialogs on the calling thread, for as long as it lives; a thread that already
// has it keeps it as it is.
class DialogApartment {
  public:
    DialogApartment();
    ~DialogApartment();
    DialogApartment(const DialogApartment&) = delete;
    DialogApartment& operator=(const DialogApartment&) = delete;

  private:
    HRESULT result_;
};
