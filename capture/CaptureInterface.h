/*
 * The call contract between the module and the capture tool's converter library.
 *
 * The library exports
 *
 *     void MyOnClick(const CaptureButton* button, const CaptureFormList* forms, const CaptureData* data);
 *
 * (type CaptureOnClickFunction). The module loads the library when a capture button is pressed,
 * calls MyOnClick once and unloads it again. The library is looked for in the folder
 * Bin/TandrelDll below the tool folder, under these names in this order (each, and the folders,
 * matched without regard to case); the first that loads is used:
 *
 *     Tandrel.dll.so    the name the tool gives it, with this platform's suffix
 *     Tandrel.dll       that name as it is, holding this platform's shared object
 *     Tandrel.so        the name with this platform's suffix in place of ".dll"
 *     libTandrel.so     as this platform's linkers name libraries
 *
 * A file that exists but does not load (not a shared object of this platform) passes the turn to
 * the next name. Everything the arguments point at is plain data owned
 * by the module and valid only during the call; texts are UTF-8 and end with a zero byte. The
 * library must not keep pointers past its return and must not raise C++ exceptions out of the call.
 *
 *  - button: the capture button that was pressed.
 *  - forms:  the registered windows, in registration order (a window opened again stands in the
 *            place of its earlier instance).
 *  - data:   the rows of the windows' data grids and the report backgrounds saved for the tool;
 *            NULL when collecting them failed (the module has then told the user why).
 *
 * Every structure starts with the interface version, so a library can refuse a contract it does
 * not know.
 */
#pragma once

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define CAPTURE_INTERFACE_VERSION 1

/* Index of no window (a button whose window is not among the registered ones). */
#define CAPTURE_NO_WINDOW ((size_t)-1)

typedef struct CaptureButton {
    int version;
    const char* name;    /* "PALVENCaptureButton" */
    const char* caption; /* as shown */
    size_t window;       /* index into CaptureFormList.windows of the button's window */
} CaptureButton;

typedef struct CaptureWindow {
    const char* key;       /* class name, caption, child controls, owned components: "TfrmX,Title,12,30" */
    const char* className; /* "TfrmZeze02" */
    const char* name;      /* component name of the window: "frmZeze02" */
    const char* caption;   /* caption as shown now */
    uint64_t nativeHandle; /* the window system's id of the window; 0 when it has none */
} CaptureWindow;

typedef struct CaptureFormList {
    int version;
    size_t count;
    const CaptureWindow* windows;
} CaptureFormList;

/*
 * One data grid: one row text per record, in record order. A row is "( ," followed, for every
 * field in field order, by ", " and the field's text, and closed by ")": the record (A1, B7) reads
 * "( ,, A1, B7)".
 */
typedef struct CaptureGrid {
    size_t window;    /* index into CaptureFormList.windows */
    const char* name; /* component name of the grid */
    size_t rowCount;
    const char* const* rows;
} CaptureGrid;

/*
 * A report background saved for the tool: the file is Resource/<report name>.emf below the tool
 * folder, an Enhanced Metafile drawn from the printable area's top left, one logical unit a
 * 96-dpi pixel (its frame gives the size in hundredths of a millimetre). Shapes, outlines and
 * texts are filled polygons, pictures device-independent bitmaps.
 */
typedef struct CaptureBackground {
    size_t window;          /* index into CaptureFormList.windows */
    const char* reportName; /* component name of the report */
    const char* fileName;   /* absolute path on this file system */
} CaptureBackground;

typedef struct CaptureData {
    int version;
    size_t gridCount;
    const CaptureGrid* grids; /* in window order, then in the order the window owns them */
    size_t backgroundCount;
    const CaptureBackground* backgrounds;
} CaptureData;

typedef void (*CaptureOnClickFunction)(const CaptureButton* button, const CaptureFormList* forms,
                                       const CaptureData* data);

#ifdef __cplusplus
}
#endif
