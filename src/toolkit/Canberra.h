#pragma once
// libcanberra, loaded when the first sound plays: the game's start pays
// neither for it nor for the Ogg, Vorbis and database libraries it brings.
// Internal to the toolkit.

#include <canberra.h>

#include <memory>

namespace toolkit::canberra {

/// The library's functions the sound player calls.
struct Library {
    decltype(&ca_context_create) context_create;
    decltype(&ca_context_destroy) context_destroy;
    decltype(&ca_context_set_driver) context_set_driver;
    decltype(&ca_context_change_props) context_change_props;
    decltype(&ca_context_open) context_open;
    decltype(&ca_context_play_full) context_play_full;
    decltype(&ca_context_cancel) context_cancel;
    decltype(&ca_proplist_create) proplist_create;
    decltype(&ca_proplist_destroy) proplist_destroy;
    decltype(&ca_proplist_sets) proplist_sets;
};

/// The library, loaded at the first call; null when it cannot be loaded
/// (then nothing is heard). Safe to call from any thread.
const Library* Load();

struct ProplistDeleter {
    void operator()(ca_proplist* list) const;
};
using Proplist = std::unique_ptr<ca_proplist, ProplistDeleter>;

/// An empty property list; null when the library cannot make one.
Proplist NewProplist();

/// Makes an unopened context; a libcanberra error code. Every context made
/// is counted as live until DestroyContext.
int NewContext(ca_context*& context);
void DestroyContext(ca_context* context);

/// What has been made through NewContext and NewProplist: contexts in all,
/// and the contexts and property lists not yet destroyed. Leaks show here.
struct Counts {
    int contextsMade = 0;
    int contextsLive = 0;
    int proplistsLive = 0;
};
Counts Counted();

} // namespace toolkit::canberra
