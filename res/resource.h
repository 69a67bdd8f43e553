// Resource ids of the driver and its resource library (C++ and windres).
#ifndef RES_RESOURCE_H
#define RES_RESOURCE_H
#endif
