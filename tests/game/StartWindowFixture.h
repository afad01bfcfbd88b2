// The start window made on a scratch folder of profile files, with the
// settings store and the profile object it works on.
#pragma once

#include "StartWindow.h"

#include "Globals.h"
#include "MapSets.h"
#include "Profile.h"
#include "SettingsStore.h"
#include "support/OffscreenApplication.h"
#include "support/TempFolder.h"

#include <QComboBox>
#include <QLineEdit>
#include <QStringList>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

struct TStartWindowFixture : ::testing::Test {
    TTempFolder folder;
    std::unique_ptr<TFormStart> form;
    int confirmed = 0;

    void SetUp() override
    {
        StartOffscreenApplication();
        std::filesystem::create_directory("Profiles");
        std::filesystem::create_directory("Levels");
        Config = std::make_unique<TConfig>("ZRVKconfig.cfg", "");
        BuildMapSetList();
        Profil = std::make_unique<TProfil>();
    }
    void TearDown() override
    {
        form.reset();
        Profil.reset();
        Config.reset();
        ProfileNames.clear();
    }
    // The list skips files of a byte or less.
    void AddProfileFile(const std::string& name) { std::ofstream("Profiles/" + name + ".zrvkprof") << "[Player]\n"; }
    // As the program makes it: the loading splash first, then the chooser.
    void MakeChooser()
    {
        form = std::make_unique<TFormStart>();
        form->OnProfileConfirmed = [this] { ++confirmed; };
        form->show();
        form->WyborProfilu();
    }
    enum class TEnd { Saved, Unsaved };
    // The program ends and starts again: the settings file is written, as
    // after a game, or not, as when the chooser is closed; then the settings
    // are read and the profiles listed anew.
    void StartAgain(TEnd end)
    {
        if (end == TEnd::Saved) {
            ASSERT_TRUE(Config->Save());
        }
        form.reset();
        ProfileNames.clear();
        Config = std::make_unique<TConfig>("ZRVKconfig.cfg", "");
        Config->Load();
        Profil = std::make_unique<TProfil>();
        confirmed = 0;
        MakeChooser();
    }
    QStringList Listed() const
    {
        QStringList items;
        for (int i = 0; i < form->cmbProfil->count(); ++i)
            items << form->cmbProfil->itemText(i);
        return items;
    }
    bool Add(const QString& text)
    {
        const int before = form->cmbProfil->count();
        form->edDodaj->setText(text);
        form->btnDodajClick();
        return form->cmbProfil->count() == before + 1;
    }
};
