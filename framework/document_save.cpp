#include "framework/document.h"

bool CDocument::SaveModified()
{
    return !IsModified();
}

bool CDocument::DoSave(const QString&, bool)
{
    return false;
}

bool CDocument::DoFileSave()
{
    return false;
}
