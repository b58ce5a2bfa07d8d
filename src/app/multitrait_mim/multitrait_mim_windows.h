#pragma once
// Registers the multi-trait MIM parameter dialog with the shell: the
// MtMimParamRequest of Method > Multi-trait MIM and of the MIM trait
// dialog's "MT-MIM..." button opens it modally on the request's data set
// and file names.

class WindowRegistry;

void RegisterMultiTraitMimWindow(WindowRegistry& registry);
