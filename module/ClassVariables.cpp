/*
 * Defines the two factory pointers, whose constant null is in place before any dynamic initialiser
 * runs to assign them.
 */
#include "module/ClassVariables.h"

TDLLControllerClass DLLControllerClass = nullptr;
TfrmVRBaseOptClass frmVRBaseOptClass = nullptr;

const char* const kNoControllerClassError =
    "NRV DLL Internal Error :\rNot Assign \"DLLControllerClass\" varible";
const char* const kNoOptionFormClassError =
    "NRV DLL Internal Error :\rNot Assign \"frmVRBaseOptClass\" varible";
