/* SPDX-License-Identifier: MIT */
/* Every bundled fuzz seed (TEXTSUBS_FUZZ_SEEDS_DIR/TARGET/SEED), for the
 * element tests. */
#ifndef TEXTSUBS_GST_FUZZ_SEEDS_H
#define TEXTSUBS_GST_FUZZ_SEEDS_H

#include <glib.h>

G_BEGIN_DECLS

/* Calls visit with each seed's path; the number of seeds. */
guint fuzz_seeds_each(void (*visit)(const gchar *path, gpointer user_data), gpointer user_data);

G_END_DECLS

#endif
