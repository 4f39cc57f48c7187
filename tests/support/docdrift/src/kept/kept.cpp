// Logs under a unit its table row names.
#define CNA_LOG_UNIT "keptUnit"
