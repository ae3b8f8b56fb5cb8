/* SPDX-License-Identifier: MIT */
#include "fuzz_seeds.h"

/* Walks two levels, folders and then their entries, in whatever order GDir returns them. The path
   is freed once visit returns, so a visitor that keeps it must copy it. */
guint fuzz_seeds_each(void (*visit)(const gchar *path, gpointer user_data), gpointer user_data)
{
    GDir *targets = g_dir_open(TEXTSUBS_FUZZ_SEEDS_DIR, 0, NULL);
    if (!targets)
        return 0;
    guint seeds_seen = 0;
    const gchar *target;
    while ((target = g_dir_read_name(targets)) != NULL) {
        gchar *folder = g_build_filename(TEXTSUBS_FUZZ_SEEDS_DIR, target, NULL);
        GDir *seeds = g_dir_open(folder, 0, NULL);
        const gchar *seed;
        /* A plain file beside the folders gives a NULL GDir and is passed over. */
        while (seeds && (seed = g_dir_read_name(seeds)) != NULL) {
            gchar *path = g_build_filename(folder, seed, NULL);
            visit(path, user_data);
            seeds_seen++;
            g_free(path);
        }
        if (seeds)
            g_dir_close(seeds);
        g_free(folder);
    }
    g_dir_close(targets);
    return seeds_seen;
}
