// The big field: a block of 48 small fields in eight rows, kept in a file of its own.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <new>

#include "Feld.h"
#include "Typen.h"
#include "feldinfo.h"
#include "screen.h"

class KleinFeld;
struct GFMuster;

// A map's setting of every flag at once: a big field that the map holds
// takes Wert as its flag when Stand has moved on since it last set its own.
struct GFFlaggen {
    uint64_t Stand = 0;
    short Wert = 0;
};

// Where a big field keeps its flag: in itself, or in the element of the map
// that holds it, so that the map's walks read flags without reading the big
// fields. The flag is the map's setting while Stand lags behind the map's.
struct GFFlagPlatz {
    short Flag = 0;
    uint64_t Stand = 0;
    // The flag, without taking the map's setting over.
    short Wert(const GFFlaggen* dieFlaggen) const {
        return dieFlaggen != nullptr && Stand != dieFlaggen->Stand ? dieFlaggen->Wert : Flag;
    }
    // The flag, taking the map's setting over where it is the newer.
    const short& lies(const GFFlaggen* dieFlaggen) {
        Flag = Wert(dieFlaggen);
        if (dieFlaggen != nullptr) Stand = dieFlaggen->Stand;
        return Flag;
    }
    void setze(short einFlag, const GFFlaggen* dieFlaggen) {
        Flag = einFlag;
        if (dieFlaggen != nullptr) Stand = dieFlaggen->Stand;
    }
};

class GrossFeld : public Feld {
public:
    static constexpr short kAnzahlKleinfelder = 48;

    GrossFeld();
    GrossFeld(double aSize, short aXpos, short aYpos, GFPos eineGFPos);
    GrossFeld(const GrossFeld& aGrossFeld);

    // Big fields are kept side by side, apart from their small fields (see
    // fields/gfeld_lager.cpp).
    static void* operator new(size_t n);
    static void* operator new(size_t n, const std::nothrow_t&) noexcept;
    static void operator delete(void* p, size_t n) noexcept;

    // Replaced operations of Feld, in Feld's slot order.
    ~GrossFeld() override;
    int draw(const Ausschnitt& einAusschnitt, const short& Dicke) override;
    void berechneKoordinaten() override;
    void Zoom(double derFaktor) override;
    void ZoomWabe(const short& Stufe, Koordinaten& einAusschnitt) override;
    short istEnthalten(const _xycoord& Punkt) override;
    void Entmarkieren() override;
    void Move(const short& MoveX, const short& MoveY) override;
    int WriteFile(FILE* aFile) override;
    int ReadFile(FILE* aFile) override;

    // Feld's own mark of one hexagon and its move with a 16-bit size stay
    // callable next to the big field's overloads below.
    using Feld::Markieren;
    using Feld::Verschieben;

    // The big field's own virtual operations; the slot order is part of the design.
    virtual const GrossFeld& operator=(const GrossFeld& aGrossFeld);
    virtual int operator==(const GrossFeld& aGrossFeld);
    virtual const short& GibistMarkiert() const { return istMarkiert; }
    virtual void setMarkiert(short eineMark) { istMarkiert = eineMark; }
    virtual const short& GibdasFlag() const { return Flagplatz().lies(dieListenFlaggen); }
    virtual void SetdasFlag(short einFlag) { Flagplatz().setze(einFlag, dieListenFlaggen); }
    virtual const double& GibKleinfeldSize() const;
    // X is 0..47 and not range-tested.
    virtual KleinFeld* GibKleinfeld(short X) const {
        if (X >= 0 && X < kAnzahlKleinfelder && (dieOffenen >> X & 1) != 0) LegeAn(X);
        return dieKleinfelder[X];
    }
    // Whether a small field carries its changed flag; untraced, and without
    // laying out small fields that wait for their place.
    bool hatAenderungen() const;
    virtual const char* GibGFName() const { return derGFName; }
    virtual KleinFeld* GibMarkiertesKleinfeld() const;
    virtual const GFPos& GibGFPos() const { return dieGFPos; }
    virtual void SetGFPos(GFPos eineGFPos) {
        dieGFPos = eineGFPos;
        ++sPosStand;
    }
    virtual int drawGrossFeldRand(const Ausschnitt& einAusschnitt, const short& Dicke);
    virtual int drawBorder(const Ausschnitt& einAusschnitt);
    virtual void Verschieben(const short& NeuPosX, const short& NeuPosY, const double& Zoomfaktor);
    virtual void Ausrichten();
    virtual void InitdieKleinfelder();
    virtual short Markieren(const _xycoord& aktPos);
    virtual void AenderMarkiertes(const unsigned short& einBitfeld, const unsigned short& Feldflag);
    virtual void AenderMarkiertes(const Bauwerksart& eineBauwerksart);
    virtual void AenderMarkiertes(const Gelaendeart& eineGelaendeart);
    // 0: nothing to write; -1: failed, the old file is kept as it was; else the
    // character count of the last line.
    virtual int WriteFile();
    // 1 when the file exists and is correct; it then stays open in aFile.
    virtual int TestFile(FILE*& aFile);

    // What the test of an open file's record lines found.
    struct Zeilenbefund {
        int Zeilen = 0;      // lines read, at most 48
        int fehlerhaft = 0;  // of them, lines that KleinFeld::TestFile refused
        bool Lesefehler = false;
        bool korrekt() const {
            return Zeilen == kAnzahlKleinfelder && fehlerhaft == 0 && !Lesefehler;
        }
    };
    // Tests the first 48 lines of an open file as loading does. beiFehler, when
    // given, hears the number of each refused line while Message tells why.
    static Zeilenbefund TesteZeilen(FILE* aFile, const std::function<void(int)>& beiFehler = {});
    virtual int geaendert();

    // No valid file is longer than 48 lines of the line buffer's length; reading
    // stops there, so that an oversized file is rejected at once.
    static constexpr size_t kGroessteDatei = kAnzahlKleinfelder * sizeof(ZeilenPuffer);

    // True when the big field's file was there but could not be taken (it
    // failed its test or could not be opened): the small fields are fresh ones.
    bool GibDateiAbgelehnt() const { return dateiAbgelehnt; }

    // "%d_%d.WDW" of a grid position; the buffer fits every 16-bit position.
    static constexpr int kDateinameLaenge = 20;
    static void BildeDateiname(const GFPos& einePos, char (&Dateiname)[kDateinameLaenge]);

    // The rectangle outside which istEnthalten finds no small field: the
    // outline's bounds widened by two small-field sizes and a pixel.
    void Trefferbereich(double& x0, double& y0, double& x1, double& y1) const;
    // The map that takes the big field in gives it its setting of all flags,
    // the place where the flag is to lie (the flag keeps its value), and a
    // place that hears Lagestand at each change of this big field's layout.
    void SetzeListenFlaggen(const GFFlaggen* dieFlaggen, GFFlagPlatz* derPlatz = nullptr,
                            uint64_t* derLagePlatz_ = nullptr) {
        const short Flag = GibdasFlag();
        dieListenFlaggen = dieFlaggen;
        derFlagPlatz = derPlatz;
        derLagePlatz = derLagePlatz_;
        SetdasFlag(Flag);
    }
    // GibKleinfeld(0)->BerechneAbweichungen, with the label it leaves, but
    // without laying the small field out where its size suffices.
    void KleinfeldAbweichungen(short& XAbweichung, short& YAbweichung, double& Seitenlaenge) const;
    // Corner Ecke of small field i, without laying the small field out.
    _xycoord GibKFEcke(short i, int Ecke) const;
    // Counters that grow when a constructed big field changes its outline or
    // the layout of its small fields, or its grid position: the map's indexes
    // over them are rebuilt when one has moved on.
    static uint64_t Lagestand() { return sLagestand; }
    // For the equality test only: with true every layout is computed from
    // scratch instead of from the pattern kept for the size.
    static void setOhneMuster(bool an);
    static uint64_t Posstand() { return sPosStand; }

protected:
    short istMarkiert;
    GFPos dieGFPos;

private:
    // What the walks over the whole map read and write of every big field
    // lies here, next to the position and outline, in the object's first
    // cache lines; the small fields' pointers and the name come after.
    //
    // A layout from a pattern is taken by the small fields only when they are
    // used: until then bit i of dieOffenen says that small field i is to lie
    // as dasOffeneMuster says around (dieOffeneX, dieOffeneY). A re-centring
    // or zoom that moves every big field then touches no small field of the
    // big fields that are not drawn.
    mutable uint64_t dieOffenen = 0;
    std::shared_ptr<const GFMuster> dasOffeneMuster;
    short dieOffeneX = 0;
    short dieOffeneY = 0;
    // False while the constructor runs: a big field no map holds yet needs
    // no index to follow it.
    bool dieLageZaehlt = false;
    const GFFlaggen* dieListenFlaggen = nullptr;
    mutable GFFlagPlatz dieEigeneFlagge;
    GFFlagPlatz* derFlagPlatz = nullptr;
    uint64_t* derLagePlatz = nullptr;
    GFFlagPlatz& Flagplatz() const {
        return derFlagPlatz != nullptr ? *derFlagPlatz : dieEigeneFlagge;
    }

protected:
    KleinFeld* dieKleinfelder[kAnzahlKleinfelder];
    MString derGFName;

private:
    void BelegeReihe(short KFXPos, short KFYPos, short Startindex, short Endindex, double KFGroesse,
                     short KFXAbstand);
    // Reads the 48 small fields from a file that passed TestFile and closes it.
    void LeseKleinfelder(FILE* aFile);
    // Fresh small fields from number ab on; Meldung is the abort text should one fail.
    void ErzeugeKleinfelder(short ab, const char* Meldung);
    void KopiereKleinfelder(const GrossFeld& aGrossFeld, const char* Methode);
    void LoescheKleinfelder();

    // Small field i, or all, take their place from the pattern.
    void LegeAn(short i) const;
    void LegeAlleAn() const;
    const double& Kleinfeldgroesse() const;

    // Keeps the layout just computed as the pattern for this size.
    void MerkeMuster() const;
    void LageGeaendert() {
        if (!dieLageZaehlt) return;
        ++sLagestand;
        if (derLagePlatz != nullptr) *derLagePlatz = sLagestand;
    }
    static uint64_t sLagestand;
    static uint64_t sPosStand;

    // Set when the file failed its test: it is kept under a backup name before
    // the first save would replace it.
    bool dateiAbgelehnt = false;
};
