// What a per-model library holds: the ids of its strings and the layout of
// its two data resources (IDR_MODEL_PICTURE_GEOMETRY and
// IDR_MODEL_DEVICE_FUNCTIONS of resource.h). The libraries are built from
// res/model_library.rc; the driver reads them with these records.
#ifndef RES_MODEL_LIBRARY_H
#define RES_MODEL_LIBRARY_H

#define IDS_MODEL_SUPPORT_KEY           4226    // model key of the support link
#define IDS_MODEL_WEB_UPDATE_KEY        4232    // product key of the web-update program

// Areas of the printer picture (index into ModelPictureGeometry.areas). On
// most models only tray 1, the lower tray unit and the multipurpose tray are
// used; the others serve models with more trays and stay all zero.
#define MODEL_AREA_COUNT                6
#define MODEL_AREA_TRAY1                0
#define MODEL_AREA_LOWER_TRAY           1
#define MODEL_AREA_MULTIPURPOSE         5

// At most this many function codes follow the count of the function list.
#define MODEL_FUNCTIONS_MAX             15

#ifndef RC_INVOKED
#include <cstddef>
#include <cstdint>

// One corner of an area, in pixels of the printer picture.
struct ModelPoint {
    int32_t lX;
    int32_t lY;
};

// An area of the picture: a quadrilateral given by its corners.
struct ModelArea {
    ModelPoint topLeft;
    ModelPoint topRight;
    ModelPoint bottomLeft;
    ModelPoint bottomRight;
};

// RCDATA IDR_MODEL_PICTURE_GEOMETRY: the printer picture's size (the size the
// Basic page gives its picture control) and its clickable areas.
struct ModelPictureGeometry {
    int32_t lWidth;
    int32_t lHeight;
    ModelArea areas[MODEL_AREA_COUNT];
};

// RCDATA IDR_MODEL_DEVICE_FUNCTIONS: a count, then that many function codes
// of the Device Options panel (only the first MODEL_FUNCTIONS_MAX are used).
struct ModelFunctionList {
    uint16_t wCount;
    uint16_t wCodes[MODEL_FUNCTIONS_MAX];
};

static_assert(sizeof(ModelPoint) == 8, "ModelPoint is two 32-bit values");
static_assert(offsetof(ModelArea, topRight) == 8 && offsetof(ModelArea, bottomLeft) == 16 &&
                  offsetof(ModelArea, bottomRight) == 24 && sizeof(ModelArea) == 32,
              "ModelArea corners in the order of the resource");
static_assert(offsetof(ModelPictureGeometry, lHeight) == 4 && offsetof(ModelPictureGeometry, areas) == 8 &&
                  sizeof(ModelPictureGeometry) == 200,
              "ModelPictureGeometry is the resource's 50 values");
static_assert(offsetof(ModelFunctionList, wCodes) == 2 && sizeof(ModelFunctionList) == 32,
              "ModelFunctionList is a count word and at most 15 code words");
#endif

#endif
