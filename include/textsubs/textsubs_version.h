/* SPDX-License-Identifier: MIT */
/**
 * @file textsubs_version.h
 * @brief The version of the textsubs headers. Included by textsubs.h.
 *
 * The build reads its project version from the three numbers below, so a
 * release changes them here and nowhere else.
 *
 * These macros give the version a host was compiled against;
 * zntextsubs_version() gives the version of the shared library it loaded.
 */
#ifndef TEXTSUBS_VERSION_H
#define TEXTSUBS_VERSION_H

/** Major version: changes when the C API or ABI changes incompatibly. */
#define TEXTSUBS_VERSION_MAJOR 0
/** Minor version: changes when the API gains something compatibly. */
#define TEXTSUBS_VERSION_MINOR 1
/** Patch version: changes for fixes only. */
#define TEXTSUBS_VERSION_PATCH 0
/** Turns a version number into a string literal (helper of TEXTSUBS_VERSION_STRING). */
#define TEXTSUBS_VERSION_TEXT(n) TEXTSUBS_VERSION_TEXT_(n)
/** The second step of TEXTSUBS_VERSION_TEXT, after the argument's expansion. */
#define TEXTSUBS_VERSION_TEXT_(n) #n
/** The version as "MAJOR.MINOR.PATCH". */
#define TEXTSUBS_VERSION_STRING TEXTSUBS_VERSION_TEXT(TEXTSUBS_VERSION_MAJOR) "." \
    TEXTSUBS_VERSION_TEXT(TEXTSUBS_VERSION_MINOR) "." TEXTSUBS_VERSION_TEXT(TEXTSUBS_VERSION_PATCH)

#endif /* TEXTSUBS_VERSION_H */
