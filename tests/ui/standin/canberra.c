/* A libcanberra that loads but lacks the one call named by LEAVE_OUT_<call>,
 * as an older or broken build of it would. Every call it has aborts: a
 * program that used this library at all would end at its first sound. */

#include <canberra.h>

#include <stdlib.h>

/* Tells a test that the loader found this library, not the system's. */
int vorrel_canberra_standin = 1;

#ifndef LEAVE_OUT_ca_context_create
int ca_context_create(ca_context** c) { (void)c; abort(); }
#endif
#ifndef LEAVE_OUT_ca_context_destroy
int ca_context_destroy(ca_context* c) { (void)c; abort(); }
#endif
#ifndef LEAVE_OUT_ca_context_set_driver
int ca_context_set_driver(ca_context* c, const char* driver) { (void)c; (void)driver; abort(); }
#endif
#ifndef LEAVE_OUT_ca_context_change_props
int ca_context_change_props(ca_context* c, ...) { (void)c; abort(); }
#endif
#ifndef LEAVE_OUT_ca_context_open
int ca_context_open(ca_context* c) { (void)c; abort(); }
#endif
#ifndef LEAVE_OUT_ca_context_play_full
int ca_context_play_full(ca_context* c, uint32_t id, ca_proplist* p, ca_finish_callback_t cb, void* userdata)
{
    (void)c; (void)id; (void)p; (void)cb; (void)userdata;
    abort();
}
#endif
#ifndef LEAVE_OUT_ca_context_cancel
int ca_context_cancel(ca_context* c, uint32_t id) { (void)c; (void)id; abort(); }
#endif
#ifndef LEAVE_OUT_ca_proplist_create
int ca_proplist_create(ca_proplist** p) { (void)p; abort(); }
#endif
#ifndef LEAVE_OUT_ca_proplist_destroy
int ca_proplist_destroy(ca_proplist* p) { (void)p; abort(); }
#endif
#ifndef LEAVE_OUT_ca_proplist_sets
int ca_proplist_sets(ca_proplist* p, const char* key, const char* value) { (void)p; (void)key; (void)value; abort(); }
#endif
