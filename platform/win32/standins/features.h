/* The API feature word that the maker's libraries keep for their caller. */
#ifndef STANDIN_FEATURES_H
#define STANDIN_FEATURES_H

#include <stdint.h>

/* setName(features) stores it, getName(&features) gives it back (1 for NULL). */
#define STANDIN_FEATURE_WORD(setName, getName)                 \
  static uint32_t gFeatures;                                   \
  __declspec(dllexport) uint32_t setName(uint32_t features) {  \
    gFeatures = features;                                      \
    return 0u;                                                 \
  }                                                            \
  __declspec(dllexport) uint32_t getName(uint32_t* features) { \
    if (!features) return 1u;                                  \
    *features = gFeatures;                                     \
    return 0u;                                                 \
  }

#endif
