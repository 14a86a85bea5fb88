/*
 * Binds libcanberra's functions at run time and counts the contexts and property lists made
 * through them. The creating and destroying functions all fetch the one shared function table from
 * Load. A counter rises only after the library reports success and falls on destruction, so the
 * live counts return to zero once everything made is released.
 */
#include "Canberra.h"

#include <dlfcn.h>

#include <atomic>
#include <type_traits>

namespace toolkit::canberra {
namespace {
std::atomic<int> contextsMade{0};
std::atomic<int> contextsLive{0};
std::atomic<int> proplistsLive{0};
} // namespace

const Library* Load()
{
    // The initialiser of a function-local static runs once, even when threads race to it. A failed
    // load is remembered too: later calls return the same null without trying again.
    static const Library* const loaded = []() -> const Library* {
        void* library = dlopen("libcanberra.so.0", RTLD_NOW | RTLD_LOCAL);
        if (!library)
            return nullptr;
        static Library functions;
        bool complete = true;
        // One missing symbol leaves `complete` false whatever binds after it, so a partly filled
        // table is never handed out.
        const auto bind = [&](auto& function, const char* name) {
            function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(library, name));
            complete = complete && function;
        };
        bind(functions.context_create, "ca_context_create");
        bind(functions.context_destroy, "ca_context_destroy");
        bind(functions.context_set_driver, "ca_context_set_driver");
        bind(functions.context_change_props, "ca_context_change_props");
        bind(functions.context_open, "ca_context_open");
        bind(functions.context_play_full, "ca_context_play_full");
        bind(functions.context_cancel, "ca_context_cancel");
        bind(functions.proplist_create, "ca_proplist_create");
        bind(functions.proplist_destroy, "ca_proplist_destroy");
        bind(functions.proplist_sets, "ca_proplist_sets");
        if (complete)
            return &functions;
        // A library of that name without the calls we need counts as none.
        dlclose(library);
        return nullptr;
    }();
    return loaded;
}

void ProplistDeleter::operator()(ca_proplist* list) const
{
    // A list exists only where the library was loaded; checked all the same.
    if (const Library* ca = Load())
        ca->proplist_destroy(list);
    // unique_ptr skips its deleter for null, so each decrement matches an increment in
    // NewProplist.
    --proplistsLive;
}

Proplist NewProplist()
{
    const Library* ca = Load();
    ca_proplist* list = nullptr;
    if (!ca || ca->proplist_create(&list) != CA_SUCCESS)
        return nullptr;
    ++proplistsLive;
    return Proplist(list);
}

int NewContext(ca_context*& context)
{
    context = nullptr;
    const Library* ca = Load();
    if (!ca)
        return CA_ERROR_NOTAVAILABLE;
    const int made = ca->context_create(&context);
    if (made != CA_SUCCESS) {
        context = nullptr;
        return made;
    }
    ++contextsMade;
    ++contextsLive;
    return CA_SUCCESS;
}

void DestroyContext(ca_context* context)
{
    // Load is not checked here: `context` must come from a successful NewContext, which implies a
    // loaded library.
    Load()->context_destroy(context);
    --contextsLive;
}

Counts Counted()
{
    // Three separate reads, so counts changing meanwhile on another thread may not match one
    // moment.
    return {contextsMade.load(), contextsLive.load(), proplistsLive.load()};
}

} // namespace toolkit::canberra
