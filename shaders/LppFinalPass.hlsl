//VORN_PP:D:TEX_COLOR:#define USE_TEX_COLOR
//VORN_PP:D:TEX_LUMINOSITY:#define USE_TEX_LUMINOSITY
//VORN_PP:D:TEX_DIFFUSE:#define USE_TEX_DIFFUSE
//VORN_PP:D:TEX_REFLECIMG:#define USE_TEX_REFLECIMG
//VORN_PP:D:TEX_REFLECTIVITY:#define USE_TEX_REFLECTIVITY
//VORN_PP:D:TEX_NORMAL:#define USE_TEX_NORMAL
// Light pre-pass final pass: the surface's colour, luminosity, diffuse and
// reflection combined with the light buffer; alpha carries the glow amount.
//
// [VORN_BEGIN]
//function vertexMain : VertexShaderFunction
//function pixelMain : PixelShaderFunction
//config baseMaterial : solid
//float4x4 WorldViewProjection: WorldViewProjectionTranspose;
//VORN_PP:D:TEX_REFLECIMG://float4 view_position : ViewPosition;
//VORN_PP:D:TEX_REFLECIMG://float4x4 World : WorldTranspose;
//VORN_PP:U:TEX_COLOR://float3 Color : Surface_BaseColor; pixel
//VORN_PP:U:TEX_LUMINOSITY://float Luminosity : Surface_Luminosity; pixel
//VORN_PP:U:TEX_DIFFUSE://float Diffuse : Surface_Diffuse; pixel
//VORN_PP:D:TEX_REFLECIMG://float Reflectivity : Surface_Reflectivity; pixel
//VORN_PP:D:TEX_REFLECIMG://float ReflectionSeamAngle : Surface_ReflectionSeamAngle; pixel
//VORN_PP:D:TEX_NORMAL://float fBumpiness : Surface_Bump; pixel
//float4 Ambient : LightAmbient0; pixel
//float Glow : Surface_GlowValue; pixel
//float2 LightBufferPixelSize : PixelSize; pixel
// [VORN_END]

float4x4 WorldViewProjection;
#ifdef USE_TEX_REFLECIMG
float4 view_position;
float4x4 World;
float Reflectivity;
float ReflectionSeamAngle;
#endif
#ifndef USE_TEX_COLOR
float3 Color;
#endif
#ifndef USE_TEX_LUMINOSITY
float Luminosity;
#endif
#ifndef USE_TEX_DIFFUSE
float Diffuse;
#endif
#ifdef USE_TEX_NORMAL
float fBumpiness;
#endif
float4 Ambient;
float Glow;
float2 LightBufferPixelSize;

#ifdef USE_TEX_COLOR
sampler2D ColorMap;
#endif
#ifdef USE_TEX_LUMINOSITY
sampler2D LuminosityMap;
#endif
#ifdef USE_TEX_DIFFUSE
sampler2D DiffuseMap;
#endif
#ifdef USE_TEX_REFLECIMG
sampler2D ReflectionMap;
#endif
#ifdef USE_TEX_REFLECTIVITY
sampler2D ReflectivityMap;
#endif
#ifdef USE_TEX_NORMAL
sampler2D NormalMap;
#endif
sampler2D LightBuffer;

static const float Pi = 3.1415926;

struct VS_INPUT
{
    float4 Position : POSITION;
    float2 TexCoord : TEXCOORD0;
#ifdef USE_TEX_REFLECIMG
    float3 Normal   : NORMAL;
#endif
#ifdef USE_TEX_NORMAL
    float3 Tangent  : TEXCOORD1;
    float3 Binormal : TEXCOORD2;
#endif
};

struct VS_OUTPUT
{
    float4 Position       : POSITION;
    float2 TexCoord       : TEXCOORD0;
    float4 ScreenPosition : TEXCOORD1;
#ifdef USE_TEX_REFLECIMG
    float3 Normal         : TEXCOORD2;
    float3 View           : TEXCOORD3;
#endif
#ifdef USE_TEX_NORMAL
    float3 Tangent        : TEXCOORD4;
    float3 Binormal       : TEXCOORD5;
#endif
};

VS_OUTPUT VertexShaderFunction(VS_INPUT input)
{
    VS_OUTPUT output;
    output.Position = mul(input.Position, WorldViewProjection);
    output.ScreenPosition = output.Position;
    output.TexCoord = input.TexCoord;
#ifdef USE_TEX_REFLECIMG
    output.Normal = normalize(mul(input.Normal, (float3x3)World));
    output.View = normalize(view_position.xyz - input.Position.xyz);
#endif
#ifdef USE_TEX_NORMAL
    output.Tangent = normalize(mul(input.Tangent, (float3x3)World));
    output.Binormal = normalize(mul(input.Binormal, (float3x3)World));
#endif
    return output;
}

struct PS_INPUT
{
    float2 TexCoord       : TEXCOORD0;
    float4 ScreenPosition : TEXCOORD1;
#ifdef USE_TEX_REFLECIMG
    float3 Normal         : TEXCOORD2;
    float3 View           : TEXCOORD3;
#endif
#ifdef USE_TEX_NORMAL
    float3 Tangent        : TEXCOORD4;
    float3 Binormal       : TEXCOORD5;
#endif
};

#ifdef USE_TEX_REFLECIMG
float2 latlong(float3 v)
{
#ifdef USE_TEX_NORMAL
    float2 q = normalize(float2(v.z, v.x));
    float theta = acos(q.x);
    if (q.y < 0)
        theta = 2 * Pi - theta;
    return float2((theta - ReflectionSeamAngle) / (2 * Pi), (1 - v.y) / 2);
#else
    float theta = acos(v.y);
    float phi = Pi - atan2(v.z, v.x) - ReflectionSeamAngle - 0.4 * Pi;
    return float2(phi / (2 * Pi), theta / Pi);
#endif
}
#endif

float4 PixelShaderFunction(PS_INPUT input) : COLOR0
{
    float2 lightCoord = float2(input.ScreenPosition.x / input.ScreenPosition.w * 0.5 + 0.5,
        -input.ScreenPosition.y / input.ScreenPosition.w * 0.5 + 0.5) + LightBufferPixelSize;
    float4 light = tex2D(LightBuffer, lightCoord);
#ifdef USE_TEX_COLOR
    float3 colour = tex2D(ColorMap, input.TexCoord).rgb;
#else
    float3 colour = Color;
#endif
#ifdef USE_TEX_DIFFUSE
    float diffuse = tex2D(DiffuseMap, input.TexCoord).r;
#else
    float diffuse = Diffuse;
#endif
#ifdef USE_TEX_LUMINOSITY
    float luminosity = tex2D(LuminosityMap, input.TexCoord).r;
#else
    float luminosity = Luminosity;
#endif
    float3 rgb = diffuse * colour * (Ambient.rgb + light.rgb) + luminosity * colour + light.a * light.rgb;
#ifdef USE_TEX_REFLECIMG
#ifdef USE_TEX_NORMAL
    float3 flat = float3(0.5, 0.5, 1);
    float3 m = flat + (tex2D(NormalMap, input.TexCoord).xyz - flat) * (fBumpiness / 4);
    m = normalize(m * 2 - 1);
    float3 normal = normalize(m.x * input.Tangent + m.y * input.Binormal + m.z * input.Normal);
#else
    float3 normal = input.Normal;
#endif
    float3 r = reflect(-input.View, normal);
    float3 reflection = Reflectivity * tex2D(ReflectionMap, latlong(r)).rgb;
#ifdef USE_TEX_REFLECTIVITY
    float reflectivity = Reflectivity * 0.001 + tex2D(ReflectivityMap, input.TexCoord).r;
#else
    float reflectivity = Reflectivity;
#endif
    rgb += reflectivity * reflection;
#endif
    return float4(rgb, Glow);
}
