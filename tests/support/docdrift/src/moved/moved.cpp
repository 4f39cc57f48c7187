// Logs under a unit the table does not list.
#define CNA_LOG_UNIT "newUnit"
